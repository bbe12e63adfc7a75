#include "platform/hosted/dos/dos_errors.h"

#include <errno.h>

namespace hosted {

uint16_t DosErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return 0;
    case ENOENT:
      return DosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case EAGAIN:
    case ETXTBSY:
      return DosAccessDenied;
    case EBADF:
      return DosInvalidHandle;
    case EEXIST:
      return 80;  // file exists
    case ENOSPC:
    case EDQUOT:
      return 39;  // disk full
    case EFBIG:
    case EINVAL:
      return 1;  // invalid function (a position or size the file cannot have)
    default:
      return 31;  // general failure
  }
}

}  // namespace hosted
