/* The anchor of the start-up: what a door must do at least before its
 * banner reaches a caller on a TCP line. It reads the door file
 * (KVDOORS.DAT in the current directory), the node file and the system
 * file whole, then sends the banner to the socket on descriptor 3.
 * Usage: startup_anchor NODE-FILE SYSTEM-FILE BANNER */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

static int read_whole(const char *path) {
  char block[4096];
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0) {
  }
  close(fd);
  return got == 0;
}

int main(int argc, char **argv) {
  if (argc != 4) return 2;
  if (!read_whole("KVDOORS.DAT") || !read_whole(argv[1]) || !read_whole(argv[2])) return 1;
  size_t length = strlen(argv[3]);
  return write(3, argv[3], length) == (ssize_t)length ? 0 : 1;
}
