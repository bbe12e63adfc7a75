# Start-up of a real-mode MZ executable with one code and one data segment.
# DOS enters here with DS = ES = the program segment prefix. The data
# segment follows the code at CS + __code_paragraphs; DS, ES and SS are all
# set to it, the stack sits at the top of the data, and BSS is cleared
# before any compiled code runs.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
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
