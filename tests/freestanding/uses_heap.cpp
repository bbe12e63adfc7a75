// Must fail the freestanding check: it takes memory from the heap.
int* Make() { return new int(3); }
