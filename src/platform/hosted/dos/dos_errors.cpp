#include "platform/hosted/dos/dos_errors.h"

#include <errno.h>

namespace hosted {

DosResult DosErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return DosResult::Success;
    case ENOENT:
      return DosResult::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosResult::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosResult::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case EAGAIN:
    case ETXTBSY:
      return DosResult::AccessDenied;
    case EBADF:
      return DosResult::InvalidHandle;
    case EEXIST:
      return DosResult::FileExists;
    case ENOSPC:
    case EDQUOT:
      return DosResult::DiskWriteError;  // DOS takes part of the write: a full disk
    case EFBIG:
    case EINVAL:
      return DosResult::InvalidFunction;  // a position or size the file cannot have
    default:
      return DosResult::GeneralFailure;
  }
}

}  // namespace hosted
