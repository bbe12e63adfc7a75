#include "host/door_file_lines.h"

#include "support/door_record.h"

namespace {
using enum DoorLineKind;
using enum LocalLineSource;
}  // namespace

// The local file's phone number and town are made up.
constinit const DoorFileLine DoorFileLines[DoorFileLineCount] = {
    {Number32, &DoorInfo.UserNumber, "UserNumber", SwitchNumber, "/POS"},
    {Text30, &DoorInfo.CallerName, nullptr, FixedText, "Sysop"},
    {Text30, &DoorInfo.Name2, nullptr, FixedText, "Sysop"},
    {Text30, &DoorInfo.Name3, nullptr, FixedText, "Sysop"},
    {Number32, &DoorInfo.BaudRate, "Baud Rate", FixedText, "0"},
    {Number8, &DoorInfo.ComPort, "Com Port", FixedText, "0"},
    {Number32, &DoorInfo.TimeLeft, "Time Left", FixedText, "255"},
    {Number32, &DoorInfo.TimeMidnight, "Time Midnight", FixedText, "999"},
    {Text80, &DoorInfo.SystemDir, nullptr, SystemPath, nullptr},
    {Flag, &DoorInfo.Ansi, nullptr, SwitchFlag, "/ANSI"},
    {Number32, &DoorInfo.SecurityLevel, "Security Level", FixedText, "999"},
    {Number32, &DoorInfo.Uploads, "Uploads", FixedText, "0"},
    {Number32, &DoorInfo.Downloads, "Downloads", FixedText, "0"},
    {Number32, &DoorInfo.ThisTime, "This time", FixedText, "255"},
    {Number32, &DoorInfo.TimeOn, "Time On", SecondsOfDay, nullptr},
    {Number32, &DoorInfo.ExtraTime, "Extra Time", FixedText, "0"},
    {Flag, &DoorInfo.SysopFlag, nullptr, SwitchFlag, "/SYSOP"},
    {Flag, &DoorInfo.FrontEndFlag, nullptr, SwitchFlag, "/FRONTEND"},
    {Flag, &DoorInfo.DteLock, nullptr, SwitchFlag, "/DTELOCK"},
    {Number16, &DoorInfo.MaxBaud, "Max Baud", FixedText, "19200"},
    {Flag, &DoorInfo.Flag21, nullptr, FixedText, "FALSE"},
    {Number8, &DoorInfo.LastMessageArea, "last message area", FixedText, "1"},
    {Number8, &DoorInfo.LastFileArea, "last file area", FixedText, "1"},
    {Number8, &DoorInfo.NodeNumber, "Node Number", FixedText, "1"},
    {Number32, &DoorInfo.DlsPerDay, "DLS_per_day", FixedText, "2"},
    {Number32, &DoorInfo.DlsToday, "dls_today", FixedText, "3"},
    {Number32, &DoorInfo.DailyBytes, "daily bytes", FixedText, "4"},
    {Number32, &DoorInfo.BytesToday, "bytes_today", FixedText, "5"},
    {Number32, &DoorInfo.KUploaded, "k uploaded", FixedText, "6"},
    {Number32, &DoorInfo.KDownloaded, "k downloaded", FixedText, "7"},
    {Text12, &DoorInfo.Phone, nullptr, FixedText, "(555) 014-2368"},
    {Text30, &DoorInfo.City, nullptr, FixedText, "Fernhollow Bridge"},
};
