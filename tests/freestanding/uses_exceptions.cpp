// Must fail the freestanding check: it throws.
int Check(int value) {
  if (value < 0) throw value;
  return value;
}
