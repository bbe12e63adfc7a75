@ECHO OFF
REM KVSCAN.BAT - runs the KVSCAN door for one node of a Kestovar host.
REM
REM The host's door entry calls it with the node's drive and directory,
REM where the host writes the caller's door-information file:
REM     CALL C:\DOORS\KVSCAN\KVSCAN.BAT C: \KV\NODE1
REM Up to seven more switches after the directory go to the door as they
REM are (for example /FORCEONCE or /DEBUG). After the door it goes back to
REM the host's drive and directory, KVHOME.
REM
REM Set these four for your host, here or in AUTOEXEC.BAT:
REM   KVDOOR  the directory that holds KVSCAN.EXE
REM   KVSYS   the host's system directory (KVNODE.DAT, KVMCONF.DAT)
REM   KVLOG   the host's caller log, to which the door adds its errors
REM   KVHOME  the drive and directory the host runs the door entry in,
REM           written as the node's are: drive, a space, directory
IF "%1"==":back" GOTO back
IF "%KVDOOR%"=="" SET KVDOOR=C:\DOORS\KVSCAN
IF "%KVSYS%"=="" SET KVSYS=C:\KV\
IF "%KVLOG%"=="" SET KVLOG=C:\KV\WORK\CALLERS.LOG
IF "%KVHOME%"=="" SET KVHOME=C: \KV
IF "%2"=="" GOTO usage
%1
CD %2
%KVDOOR%\KVSCAN.EXE /LOG=%KVLOG% /P=%KVSYS% %3 %4 %5 %6 %7 %8 %9
REM Exit codes, highest first: a DOS error number after a fatal I/O error,
REM 1 when the door could not start, 0 after every run and orderly stop.
IF ERRORLEVEL 2 GOTO ioerror
IF ERRORLEVEL 1 GOTO nostart
GOTO home
:ioerror
REM The error number, digit by digit (no number above 255 is tested).
SET KVH=0
IF ERRORLEVEL 100 SET KVH=1
IF ERRORLEVEL 200 SET KVH=2
SET KVT=0
IF ERRORLEVEL %KVH%10 SET KVT=1
IF ERRORLEVEL %KVH%20 SET KVT=2
IF ERRORLEVEL %KVH%30 SET KVT=3
IF ERRORLEVEL %KVH%40 SET KVT=4
IF ERRORLEVEL %KVH%50 SET KVT=5
IF NOT "%KVH%"=="2" IF ERRORLEVEL %KVH%60 SET KVT=6
IF NOT "%KVH%"=="2" IF ERRORLEVEL %KVH%70 SET KVT=7
IF NOT "%KVH%"=="2" IF ERRORLEVEL %KVH%80 SET KVT=8
IF NOT "%KVH%"=="2" IF ERRORLEVEL %KVH%90 SET KVT=9
SET KVU=0
IF ERRORLEVEL %KVH%%KVT%1 SET KVU=1
IF ERRORLEVEL %KVH%%KVT%2 SET KVU=2
IF ERRORLEVEL %KVH%%KVT%3 SET KVU=3
IF ERRORLEVEL %KVH%%KVT%4 SET KVU=4
IF ERRORLEVEL %KVH%%KVT%5 SET KVU=5
IF NOT "%KVH%%KVT%"=="25" IF ERRORLEVEL %KVH%%KVT%6 SET KVU=6
IF NOT "%KVH%%KVT%"=="25" IF ERRORLEVEL %KVH%%KVT%7 SET KVU=7
IF NOT "%KVH%%KVT%"=="25" IF ERRORLEVEL %KVH%%KVT%8 SET KVU=8
IF NOT "%KVH%%KVT%"=="25" IF ERRORLEVEL %KVH%%KVT%9 SET KVU=9
SET KVERR=%KVH%%KVT%%KVU%
IF "%KVH%"=="0" SET KVERR=%KVT%%KVU%
IF "%KVH%%KVT%"=="00" SET KVERR=%KVU%
ECHO KVSCAN stopped on DOS I/O error %KVERR% (KVSCAN.DOC: "I/O error codes").
SET KVH=
SET KVT=
SET KVU=
SET KVERR=
GOTO home
:nostart
ECHO KVSCAN could not start: see the message above.
:home
CALL %0 :back %KVHOME%
GOTO end
:back
%2
CD %3
GOTO end
:usage
ECHO Usage: KVSCAN.BAT drive: \node\directory [switches]
:end
