@ECHO OFF
REM KVSCAN.BAT - runs the KVSCAN door for one node of a Kestovar host.
REM
REM The host's door entry calls it with the node's drive and directory,
REM where the host writes the caller's door-information file:
REM     CALL C:\DOORS\KVSCAN\KVSCAN.BAT C: \KV\NODE1
REM Up to seven more switches after the directory go to the door as they
REM are (for example /FORCEONCE or /DEBUG).
REM
REM Set these three for your host, here or in AUTOEXEC.BAT:
REM   KVDOOR  the directory that holds KVSCAN.EXE
REM   KVSYS   the host's system directory (KVNODE.DAT, KVMCONF.DAT)
REM   KVLOG   the host's caller log, to which the door adds its errors
IF "%KVDOOR%"=="" SET KVDOOR=C:\DOORS\KVSCAN
IF "%KVSYS%"=="" SET KVSYS=C:\KV\
IF "%KVLOG%"=="" SET KVLOG=C:\KV\WORK\CALLERS.LOG
IF "%2"=="" GOTO usage
%1
CD %2
%KVDOOR%\KVSCAN.EXE /LOG=%KVLOG% /P=%KVSYS% %3 %4 %5 %6 %7 %8 %9
REM Exit codes, highest first: a DOS error number after a fatal I/O error,
REM 1 when the door could not start, 0 after every run and orderly stop.
IF ERRORLEVEL 2 GOTO ioerror
IF ERRORLEVEL 1 GOTO nostart
GOTO end
:ioerror
ECHO KVSCAN stopped on a DOS I/O error; its exit code is the error number.
GOTO end
:nostart
ECHO KVSCAN could not start: see the message above.
GOTO end
:usage
ECHO Usage: KVSCAN.BAT drive: \node\directory [switches]
:end
