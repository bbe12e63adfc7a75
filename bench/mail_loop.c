/* The anchor of the mail-heavy scan: the least a program can do for each
 * mail to the caller. It reads a list of "PATH OFFSET" lines (a pointer
 * file and the start of a mail's record in it), then for each opens the
 * file, reads the record's two flag bytes and closes it. With "shared" it
 * makes the calls the sharing convention asks of a deny-none reader
 * (platform/hosted/file_sharing.h): fstat after the open, the read lock on
 * its share byte, the question about the deny-read byte, and the question
 * about a record lock before the read. Prints how many mails are skipped,
 * so that nothing can be left out. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define SHARE_LOCK_BASE (1LL << 62)
#define RECORD_SIZE 256
#define SKIP_FLAG 158

struct mail {
  char *path;
  off_t offset;
};

static int lock(int fd, int command, short type, off_t start, off_t length) {
  struct flock range;
  memset(&range, 0, sizeof range);
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return fcntl(fd, command, &range) == 0 && (command != F_OFD_GETLK || range.l_type == F_UNLCK);
}

static int look_up(const struct mail *mail, int shared) {
  unsigned char flags[2] = {0, 0};
  int fd = open(mail->path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (shared) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !lock(fd, F_OFD_SETLK, F_RDLCK, SHARE_LOCK_BASE, 1) ||
        !lock(fd, F_OFD_GETLK, F_WRLCK, SHARE_LOCK_BASE + 2, 1) ||
        !lock(fd, F_OFD_GETLK, F_WRLCK, mail->offset, RECORD_SIZE)) {
      close(fd);
      return -1;
    }
  }
  ssize_t got = pread(fd, flags, sizeof flags, mail->offset + SKIP_FLAG);
  close(fd);
  return got == 2 ? flags[0] != 0 : -1;
}

int main(int argc, char **argv) {
  if (argc != 3 || (strcmp(argv[2], "bare") && strcmp(argv[2], "shared"))) {
    fprintf(stderr, "usage: mail_loop LIST bare|shared\n");
    return 2;
  }
  FILE *list = fopen(argv[1], "r");
  if (!list) return 2;
  size_t count = 0, capacity = 1024;
  struct mail *mails = malloc(capacity * sizeof *mails);
  char path[4096];
  long long offset;
  while (fscanf(list, "%4095s %lld", path, &offset) == 2) {
    if (count == capacity) mails = realloc(mails, (capacity *= 2) * sizeof *mails);
    mails[count].path = strdup(path);
    mails[count++].offset = (off_t)offset;
  }
  fclose(list);
  int shared = strcmp(argv[2], "shared") == 0;
  long skipped = 0;
  int failed = 0;
  for (size_t i = 0; i < count && !failed; ++i) {
    int skip = look_up(&mails[i], shared);
    failed = skip < 0;
    skipped += skip;
  }
  for (size_t i = 0; i < count; ++i) free(mails[i].path);
  free(mails);
  if (failed) return 1;
  printf("%zu mails, %ld skipped\n", count, skipped);
  return 0;
}
