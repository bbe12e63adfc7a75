/*
 * Builds the path of a conference's message file: conference 7 with ".IDX" gives KVMSG07.IDX under
 * MessagePath.
 */
#include "scan/message_files.h"

#include "host/system_files.h"
#include "support/format.h"

Text MessageFileName(ConferenceNumber conference, const char* extension) {
  return SystemFiles.MessagePath + "KVMSG" + TwoDigitNumber(conference) + extension;
}
