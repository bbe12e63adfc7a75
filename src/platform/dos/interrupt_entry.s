# The four interrupt entry routines. Each saves every register, loads the
# program's data segment into DS and ES, moves to a private stack in it
# unless the interrupted code already runs on the program's stack, calls
# the registered service with its slot number, and returns with iret.
        .code16
        .text

.macro  ENTRY slot
        .globl  InterruptEntry\slot
InterruptEntry\slot:
        pushal
        movl    $\slot, %eax
        jmp     .Lenter
.endm

        ENTRY 1
        ENTRY 2
        ENTRY 3
        ENTRY 4

.Lenter:
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %cs:DataSegment, %bx
        movw    %bx, %ds
        movw    %bx, %es
        movw    %ss, %dx                # the interrupted stack
        movl    %esp, %ecx
        cmpw    %bx, %dx
        je      1f
        movw    %bx, %ss
        movl    $InterruptStackTop, %esp
        jmp     2f
1:      movzwl  %sp, %esp
2:      pushl   %ecx
        pushw   %dx
        cld
        movl    RegisteredService, %edx
        testl   %edx, %edx
        jz      3f
        calll   *%edx
3:      cli
        popw    %dx
        popl    %ecx
        movw    %dx, %ss
        movl    %ecx, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        iret

# The private stack, for interrupts that arrive while DOS or a BIOS runs on
# a stack of its own: the serial service needs about 100 bytes, and what
# the service lets interrupt it (the timer's BIOS handler) the rest.
        .bss
        .balign 4
        .space  2048
InterruptStackTop:

        .section .note.GNU-stack, "", @progbits
