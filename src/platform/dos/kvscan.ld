/* Lays out a real-mode MZ executable: the 32-byte header, one code segment
   (linked at offset 0, padded to a paragraph), then one data segment (also
   linked at offset 0) holding read-only data, data, BSS and the stack. The
   data segment's paragraph is CS + __code_paragraphs, which start-up
   computes itself, so the header carries no relocations. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = DEFINED(DOS_STACK_SIZE) ? DOS_STACK_SIZE : 0x4000;  /* --defsym DOS_STACK_SIZE=N before -T */
MAX_ALLOCATION = 2357;

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                               /* "MZ" */
    SHORT(__file_size % 512)                    /* bytes in the last page */
    SHORT((__file_size + 511) / 512)            /* 512-byte pages */
    SHORT(0)                                    /* relocations */
    SHORT(2)                                    /* header paragraphs */
    SHORT(__min_allocation)                     /* paragraphs beyond the image */
    SHORT(MAX_ALLOCATION)
    SHORT(__code_paragraphs)                    /* SS, relative */
    SHORT(__stack_top)                          /* SP */
    SHORT(0)                                    /* checksum */
    SHORT(_start)                               /* IP */
    SHORT(0)                                    /* CS, relative */
    SHORT(0x1C)                                 /* relocation table */
    SHORT(0)                                    /* overlay */
    LONG(0)
  }

  .text 0 : AT(32)
  {
    KEEP(*(.text.start))
    *(.text .text.*)
    . = ALIGN(16);
  }
  __code_size = SIZEOF(.text);
  __code_paragraphs = __code_size / 16;

  .data 0 : AT(32 + __code_size)
  {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(.init_array .init_array.* .ctors .ctors.*))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(2);
  }
  __data_file_size = SIZEOF(.data);
  __file_size = 32 + __code_size + __data_file_size;

  .bss __data_file_size (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
    . += STACK_SIZE;
    __stack_top = .;
  }
  __data_segment_size = __stack_top;
  __min_allocation = (__stack_top - __data_file_size + 15) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }

  ASSERT(__code_size <= 0x10000, "the code segment exceeds 64 KiB")
  ASSERT(__stack_top <= 0xFFF0, "the data segment exceeds 64 KiB")
  ASSERT(__min_allocation <= MAX_ALLOCATION, "BSS and stack exceed the maximum allocation")
}
