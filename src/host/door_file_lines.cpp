#include "host/door_file_lines.h"

#include <stddef.h>

#include "support/door_record.h"

namespace {
using enum DoorLineKind;
using enum LocalLineSource;
}  // namespace

// The local file's phone number and town are made up.
constinit const DoorFileLine DoorFileLines[DoorFileLineCount] = {
    {Number32, offsetof(DoorInfoRecord, UserNumber), "UserNumber", SwitchNumber, "/POS"},
    {Text30, offsetof(DoorInfoRecord, CallerName), nullptr, FixedText, "Sysop"},
    {Text30, offsetof(DoorInfoRecord, Name2), nullptr, FixedText, "Sysop"},
    {Text30, offsetof(DoorInfoRecord, Name3), nullptr, FixedText, "Sysop"},
    {Number32, offsetof(DoorInfoRecord, BaudRate), "Baud Rate", FixedText, "0"},
    {Number8, offsetof(DoorInfoRecord, ComPort), "Com Port", FixedText, "0"},
    {Number32, offsetof(DoorInfoRecord, TimeLeft), "Time Left", FixedText, "255"},
    {Number32, offsetof(DoorInfoRecord, TimeMidnight), "Time Midnight", FixedText, "999"},
    {Text80, offsetof(DoorInfoRecord, SystemDir), nullptr, SystemPath, nullptr},
    {Flag, offsetof(DoorInfoRecord, Ansi), nullptr, SwitchFlag, "/ANSI"},
    {Number32, offsetof(DoorInfoRecord, SecurityLevel), "Security Level", FixedText, "999"},
    {Number32, offsetof(DoorInfoRecord, Uploads), "Uploads", FixedText, "0"},
    {Number32, offsetof(DoorInfoRecord, Downloads), "Downloads", FixedText, "0"},
    {Number32, offsetof(DoorInfoRecord, ThisTime), "This time", FixedText, "255"},
    {Number32, offsetof(DoorInfoRecord, TimeOn), "Time On", SecondsOfDay, nullptr},
    {Number32, offsetof(DoorInfoRecord, ExtraTime), "Extra Time", FixedText, "0"},
    {Flag, offsetof(DoorInfoRecord, SysopFlag), nullptr, SwitchFlag, "/SYSOP"},
    {Flag, offsetof(DoorInfoRecord, FrontEndFlag), nullptr, SwitchFlag, "/FRONTEND"},
    {Flag, offsetof(DoorInfoRecord, DteLock), nullptr, SwitchFlag, "/DTELOCK"},
    {Number16, offsetof(DoorInfoRecord, MaxBaud), "Max Baud", FixedText, "19200"},
    {Flag, offsetof(DoorInfoRecord, Flag21), nullptr, FixedText, "FALSE"},
    {Number8, offsetof(DoorInfoRecord, LastMessageArea), "last message area", FixedText, "1"},
    {Number8, offsetof(DoorInfoRecord, LastFileArea), "last file area", FixedText, "1"},
    {Number8, offsetof(DoorInfoRecord, NodeNumber), "Node Number", FixedText, "1"},
    {Number32, offsetof(DoorInfoRecord, DlsPerDay), "DLS_per_day", FixedText, "2"},
    {Number32, offsetof(DoorInfoRecord, DlsToday), "dls_today", FixedText, "3"},
    {Number32, offsetof(DoorInfoRecord, DailyBytes), "daily bytes", FixedText, "4"},
    {Number32, offsetof(DoorInfoRecord, BytesToday), "bytes_today", FixedText, "5"},
    {Number32, offsetof(DoorInfoRecord, KUploaded), "k uploaded", FixedText, "6"},
    {Number32, offsetof(DoorInfoRecord, KDownloaded), "k downloaded", FixedText, "7"},
    {Text12, offsetof(DoorInfoRecord, Phone), nullptr, FixedText, "(555) 014-2368"},
    {Text30, offsetof(DoorInfoRecord, City), nullptr, FixedText, "Fernhollow Bridge"},
};
