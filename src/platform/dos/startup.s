# Start-up of a real-mode MZ executable with one code and one data segment.
# DOS enters here with DS = ES = the program segment prefix. The data
# segment follows the code at CS + __code_paragraphs; DS, ES and SS are all
# set to it, the stack sits at the top of the data, and BSS is cleared
# before any compiled code runs.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        # Every compiled instruction may use 32-bit registers: an 8086 or a
        # 286 stops here with a message, before the first of them.
        pushf
        popw    %ax
        movw    %ax, %cx                # the flags as DOS left them
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lold_processor         # an 8086 or 80186 keeps bits 12-15 set
        movw    %cx, %ax
        orw     $0x7000, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        pushw   %cx
        popf
        testw   $0x7000, %ax
        jz      .Lold_processor         # a 286 in real mode keeps bits 12-14 clear
        cli
        movw    %ds, %bx                # the PSP, kept until BSS is clear
        movw    %cs, %ax
        addw    $__code_paragraphs, %ax
        movw    %ax, %ss
        movl    $__stack_top, %esp      # whole ESP: compiled code addresses with it
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %cs:DataSegment
        sti
        cld
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    %bx, PspSegment
        pushw   %ds                     # DOS puts both vectors back at the end
        pushw   %cs
        popw    %ds
        movw    $IgnoreBreak, %dx
        movw    $0x2523, %ax
        int     $0x21
        movw    $FailCriticalError, %dx
        movw    $0x2524, %ax
        int     $0x21
        popw    %ds
        movl    $__init_array_start, %esi
1:      cmpl    $__init_array_end, %esi
        jae     2f
        calll   *(%esi)
        addl    $4, %esi
        jmp     1b
2:      calll   _Z11ProgramMainv
        movw    $0x4C00, %ax            # not reached: ProgramMain ends the process
        int     $0x21

.Lold_processor:
        pushw   %cs
        popw    %ds
        movw    $NeedsA386, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21
NeedsA386:
        .ascii  "This program needs a 386 or later processor.\r\n$"

# Ctrl-C and Ctrl-Break do not end the program behind its exit steps (the
# serial port's interrupt vector would stay hooked), and a critical disk
# error fails the DOS call with a code instead of asking at the console.
IgnoreBreak:
        iret
FailCriticalError:
        movb    $3, %al
        iret

# The program's data segment, reachable from code that runs with any DS
# (interrupt entry routines).
        .globl  DataSegment
        .balign 2
DataSegment:
        .word   0

        .bss
        .globl  PspSegment
        .balign 2
PspSegment:
        .space  2

        .section .note.GNU-stack, "", @progbits
