# The real-mode DOS build: the program and src/platform/dos compiled by the
# same g++ in 16-bit mode, linked by GNU ld with src/platform/dos/kvscan.ld
# into MZ executables in ${CMAKE_BINARY_DIR}/dos. Built whenever the
# compiler can generate 16-bit code, unless KVSCAN_DOS is off.

option(KVSCAN_DOS "Build the DOS executables and the DOS release archive" ON)
if(NOT KVSCAN_DOS)
  message(STATUS "DOS build: off (KVSCAN_DOS)")
  return()
endif()

set(DOS_DIR ${CMAKE_BINARY_DIR}/dos)
set(DOS_PLATFORM_DIR ${CMAKE_SOURCE_DIR}/src/platform/dos)

file(WRITE ${DOS_DIR}/probe.cpp "int probe() { return 0; }\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m16 -march=i386 -c ${DOS_DIR}/probe.cpp -o ${DOS_DIR}/probe.o
                RESULT_VARIABLE DOS_PROBE_RESULT OUTPUT_QUIET ERROR_QUIET)
find_program(DOS_LINKER NAMES ld)
find_program(DOS_ASSEMBLER NAMES as)
find_program(DOS_OBJCOPY NAMES objcopy)
if(NOT DOS_PROBE_RESULT EQUAL 0 OR NOT DOS_LINKER OR NOT DOS_ASSEMBLER OR NOT DOS_OBJCOPY)
  message(STATUS "DOS build: off (the compiler cannot generate 16-bit code)")
  return()
endif()
message(STATUS "DOS build: on")

# The flags are the freestanding check's too (tools/freestanding_check.sh).
set(DOS_CXX_FLAGS_FILE ${CMAKE_SOURCE_DIR}/cmake/dos_cxx_flags.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DOS_CXX_FLAGS_FILE})
file(STRINGS ${DOS_CXX_FLAGS_FILE} DOS_CXX_FLAGS REGEX "^[^#]")
list(APPEND DOS_CXX_FLAGS -I${CMAKE_SOURCE_DIR}/src)

# Link-time optimisation across the files of each executable (about a sixth
# less code). It is sound because what the interrupt service shares with the
# program's thread is volatile (serial/port_records.h) and every far access
# and interrupt-flag change is a compiler barrier. The one optimised unit's
# call graph then stands for the objects' in the stack check.
option(KVSCAN_DOS_LTO "Link the DOS executables with link-time optimisation" OFF)
# The compiler's own helpers (block moves and fills, 64-bit division),
# which it may call only after the optimisation, are compiled as plain code
# for the linker to find.
set(DOS_RUNTIME src/platform/dos/runtime.cpp)
if(KVSCAN_DOS_LTO)
  list(APPEND DOS_CXX_FLAGS -flto)
  message(STATUS "DOS build: link-time optimisation on")
endif()

# One object per source file, shared by every DOS executable; sets
# ${variable} to the objects of the sources.
function(kvscan_dos_objects variable)
  set(objects)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    set(object ${DOS_DIR}/objects/${relative}.o)
    get_property(known GLOBAL PROPERTY KVSCAN_DOS_OBJECTS)
    if(NOT object IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY KVSCAN_DOS_OBJECTS ${object})
      get_filename_component(object_dir ${object} DIRECTORY)
      set(plain)
      if(relative STREQUAL DOS_RUNTIME)
        set(plain -fno-lto)
      endif()
      if(source MATCHES "\\.s$")
        add_custom_command(OUTPUT ${object}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
          COMMAND ${DOS_ASSEMBLER} --32 -o ${object} ${source}
          DEPENDS ${source} COMMENT "DOS: assembling ${relative}" VERBATIM)
      else()
        add_custom_command(OUTPUT ${object}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
          COMMAND ${CMAKE_CXX_COMPILER} ${DOS_CXX_FLAGS} ${plain} -MD -MF ${object}.d -c ${source} -o ${object}
          DEPENDS ${source} ${DOS_CXX_FLAGS_FILE} DEPFILE ${object}.d COMMENT "DOS: compiling ${relative}" VERBATIM)
      endif()
    endif()
    list(APPEND objects ${object})
  endforeach()
  set(${variable} ${objects} PARENT_SCOPE)
endfunction()

file(GLOB DOS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${DOS_PLATFORM_DIR}/*.cpp ${DOS_PLATFORM_DIR}/*.s)
kvscan_dos_objects(DOS_PLATFORM_OBJECTS ${DOS_PLATFORM_SOURCES})
set(DOS_SEGMENTS ${CMAKE_SOURCE_DIR}/tools/dos_segments.sh)
set(DOS_STACK_DEPTH ${CMAKE_SOURCE_DIR}/tools/dos_stack_depth.py)

# kvscan_dos_executable(NAME SOURCE...): ${DOS_DIR}/NAME.EXE from the
# sources and the DOS platform. Every executable belongs to the one target
# `dos`, which prints their segment sizes and stack needs at every build.
set(DOS_EXECUTABLES)
set(DOS_SIZE_COMMANDS)
macro(kvscan_dos_executable name)
  kvscan_dos_objects(objects ${ARGN})
  set(elf ${DOS_DIR}/${name}.elf)
  set(exe ${DOS_DIR}/${name}.EXE)
  if(KVSCAN_DOS_LTO)
    # The compiler driver runs the optimisation as one unit and the linker
    # with the same script; -dumpdir names that unit's call graph.
    set(link_command ${CMAKE_CXX_COMPILER} ${DOS_CXX_FLAGS} -flto-partition=one -dumpdir ${DOS_DIR}/${name}-
        -nostdlib -no-pie -Wl,-m,elf_i386 -Wl,--gc-sections -Wl,-T,${DOS_PLATFORM_DIR}/kvscan.ld
        -Wl,-Map,${DOS_DIR}/${name}.map)
    set(call_graphs ${DOS_DIR}/${name}-ltrans0.ltrans.ci)
  else()
    set(link_command ${DOS_LINKER} -m elf_i386 -nostdlib --gc-sections -T ${DOS_PLATFORM_DIR}/kvscan.ld
        -Map ${DOS_DIR}/${name}.map)
    set(call_graphs ${objects} ${DOS_PLATFORM_OBJECTS})
    list(FILTER call_graphs INCLUDE REGEX "\\.cpp\\.o$")
    list(TRANSFORM call_graphs REPLACE "\\.o$" ".ci")
  endif()
  add_custom_command(OUTPUT ${exe}
    COMMAND ${link_command} -o ${elf} ${objects} ${DOS_PLATFORM_OBJECTS}
    COMMAND ${DOS_OBJCOPY} -O binary ${elf} ${exe}
    DEPENDS ${objects} ${DOS_PLATFORM_OBJECTS} ${DOS_PLATFORM_DIR}/kvscan.ld
    COMMENT "DOS: linking ${name}.EXE" VERBATIM)
  list(APPEND DOS_EXECUTABLES ${exe})
  list(APPEND DOS_SIZE_COMMANDS COMMAND ${DOS_SEGMENTS} ${elf} ${exe}
       COMMAND python3 ${DOS_STACK_DEPTH} ${elf} ${call_graphs})
endmacro()

kvscan_dos_executable(KVSCAN ${PROGRAM_SOURCES})
kvscan_dos_executable(SMOKE ${CMAKE_SOURCE_DIR}/tests/dos/smoke.cpp)
set(DOS_TOOLS ${CMAKE_SOURCE_DIR}/tools/dos)
kvscan_dos_executable(ANSWER ${DOS_TOOLS}/answer.cpp ${DOS_TOOLS}/command_tail.cpp)
kvscan_dos_executable(SCRDUMP ${DOS_TOOLS}/screen_dump.cpp ${DOS_TOOLS}/command_tail.cpp)
kvscan_dos_executable(HANGUP ${DOS_TOOLS}/hang_up.cpp)
kvscan_dos_executable(EXITCODE ${DOS_TOOLS}/exit_code.cpp ${DOS_TOOLS}/command_tail.cpp)
kvscan_dos_executable(KEYFEED ${DOS_TOOLS}/key_feed.cpp ${DOS_TOOLS}/resident.cpp)
# Helpers of the QEMU tests (tests/qemu).
kvscan_dos_executable(QEXIT ${DOS_TOOLS}/machine_exit.cpp ${DOS_TOOLS}/command_tail.cpp)
kvscan_dos_executable(CONCOPY ${DOS_TOOLS}/console_copy.cpp ${DOS_TOOLS}/console_copy_entry.s
                      ${DOS_TOOLS}/resident.cpp)
kvscan_dos_executable(NOFPU ${DOS_TOOLS}/no_coprocessor.cpp ${DOS_TOOLS}/coprocessor_trap.s
                      ${DOS_TOOLS}/resident.cpp)
kvscan_dos_executable(FIFOON ${DOS_TOOLS}/fifo_on.cpp ${DOS_TOOLS}/command_tail.cpp)
kvscan_dos_executable(FPUPROBE ${CMAKE_SOURCE_DIR}/tests/qemu/coprocessor_probe.cpp)
kvscan_dos_executable(SHAREPRB ${CMAKE_SOURCE_DIR}/tests/qemu/share_probe.cpp
                      ${DOS_TOOLS}/command_tail.cpp)
kvscan_dos_executable(MEMTAKE ${DOS_TOOLS}/memory_take.cpp ${DOS_TOOLS}/command_tail.cpp
                      ${DOS_TOOLS}/resident.cpp)
add_custom_target(dos ALL ${DOS_SIZE_COMMANDS} DEPENDS ${DOS_EXECUTABLES} VERBATIM)
set(KVSCAN_DOS_BUILD ON)
include(${CMAKE_CURRENT_LIST_DIR}/dos_release.cmake)

# DOSBox tests: Python 3 scripts tests/dos/test_*.py, given the DOS
# executables' directory, the release archive, the Linux binary and the
# source tree.
if(BUILD_TESTING)
  add_python_tests(dos ${CMAKE_SOURCE_DIR}/tests/dos
    "KVSCAN_DOS_DIR=${DOS_DIR};KVSCAN_DOS_LTO=$<BOOL:${KVSCAN_DOS_LTO}>;KVSCAN_DOS_ARCHIVE=${DOS_ARCHIVE};KVSCAN_BIN=$<TARGET_FILE:kvscan>;KVSCAN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # The same door on FreeDOS under QEMU (tests/qemu), against the Linux build.
  add_python_tests(qemu ${CMAKE_SOURCE_DIR}/tests/qemu
    "KVSCAN_DOS_DIR=${DOS_DIR};KVSCAN_DOS_ARCHIVE=${DOS_ARCHIVE};KVSCAN_BIN=$<TARGET_FILE:kvscan>;KVSCAN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()
