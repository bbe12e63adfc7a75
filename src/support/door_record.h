// The caller's door record: the values of the door-information file, filled
// once at start-up by the host's reader (host/door_info.cpp), its one
// writer, and only read afterwards. Declared here so that every layer that
// reads it can reach it.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"
#include "support/counted_string.h"

struct DoorInfoRecord {
  int32_t UserNumber = 0;
  CountedString<30> CallerName;
  CountedString<30> Name2;
  CountedString<30> Name3;
  int32_t BaudRate = 0;
  CommPort ComPort = 0;
  int32_t TimeLeft = 0;
  int32_t TimeMidnight = 0;
  CountedString<80> SystemDir;
  bool Ansi = false;
  int32_t SecurityLevel = 0;
  int32_t Uploads = 0;
  int32_t Downloads = 0;
  int32_t ThisTime = 0;
  int32_t TimeOn = 0;
  int32_t ExtraTime = 0;
  bool SysopFlag = false;
  bool FrontEndFlag = false;
  bool DteLock = false;
  uint16_t MaxBaud = 0;
  bool Flag21 = false;
  uint8_t LastMessageArea = 0;
  uint8_t LastFileArea = 0;
  uint8_t NodeNumber = 0;
  int32_t DlsPerDay = 0;
  int32_t DlsToday = 0;
  int32_t DailyBytes = 0;
  int32_t BytesToday = 0;
  int32_t KUploaded = 0;
  int32_t KDownloaded = 0;
  CountedString<12> Phone;
  CountedString<30> City;
};

extern const DoorInfoRecord& DoorInfo;

// The caller's port: DoorInfo.ComPort.
inline CommPort CallerPort() { return DoorInfo.ComPort; }
