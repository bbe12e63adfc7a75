#include "platform/hosted/dos/dos_errors.h"

#include <errno.h>
#include <gtest/gtest.h>

namespace {

// What Linux reports and the code DOS gives for the same failure. A full
// disk (or a quota) is the write error DOS's programs give for a write that
// went only in part; a call refused for now is a sharing conflict.
struct ErrnoCase {
  int error;
  DosResult dos;
};

const ErrnoCase ErrnoCases[] = {
    {0, DosResult::Success},
    {ENOENT, DosResult::FileNotFound},
    {ENOTDIR, DosResult::PathNotFound},
    {ENAMETOOLONG, DosResult::PathNotFound},
    {ELOOP, DosResult::PathNotFound},
    {EMFILE, DosResult::TooManyOpenFiles},
    {ENFILE, DosResult::TooManyOpenFiles},
    {EACCES, DosResult::AccessDenied},
    {EPERM, DosResult::AccessDenied},
    {EROFS, DosResult::AccessDenied},
    {EAGAIN, DosResult::AccessDenied},
    {EBUSY, DosResult::AccessDenied},
    {EBADF, DosResult::InvalidHandle},
    {EEXIST, DosResult::FileExists},
    {ENOSPC, DosResult::DiskWriteError},
    {EDQUOT, DosResult::DiskWriteError},
    {EFBIG, DosResult::InvalidFunction},
    {EINVAL, DosResult::InvalidFunction},
    {EIO, DosResult::GeneralFailure},
    {EINTR, DosResult::GeneralFailure},
};

TEST(DosErrors, EachErrnoGivesTheCodeDosGivesForTheSameFailure) {
  for (const ErrnoCase& c : ErrnoCases)
    EXPECT_EQ(CodeOf(hosted::DosErrorFromErrno(c.error)), CodeOf(c.dos)) << "errno " << c.error;
}

}  // namespace
