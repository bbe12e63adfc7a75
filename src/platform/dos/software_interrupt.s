# CallInterrupt: loads AX, BX, CX, DX, SI, DI, DS and ES from the record
# whose address comes in EAX, raises the record's vector, and stores the
# registers and flags back. The service sees the upper halves of the
# 32-bit registers clear; every 32-bit register is preserved for the caller. The record
# sits in the data segment, which is also SS, so it stays reachable through
# BP while the service runs with another DS.
        .code16
        .text
        .globl  CallInterrupt
CallInterrupt:
        pushal
        pushw   %ds
        pushw   %es
        pushl   %eax                    # the record's address
        movl    %eax, %ebx
        movb    18(%bx), %al
        cmpb    $0x21, %al
        je      .Lint21
        cmpb    $0x10, %al
        je      .Lint10
        cmpb    $0x16, %al
        je      .Lint16
        jmp     .Ldone

.macro  RAISE vector
        movzwl  0(%bx), %eax
        movzwl  4(%bx), %ecx
        movzwl  6(%bx), %edx
        movzwl  8(%bx), %esi
        movzwl  10(%bx), %edi
        xorl    %ebp, %ebp
        movw    14(%bx), %es
        pushw   12(%bx)
        movzwl  2(%bx), %ebx
        popw    %ds
        int     $\vector
        jmp     .Lstore
.endm

.Lint21: RAISE 0x21
.Lint10: RAISE 0x10
.Lint16: RAISE 0x16

.Lstore:
        pushf
        pushw   %ds
        pushw   %bx
        movw    %sp, %bp
        movw    6(%bp), %bx             # the record's address (SS = data)
        movw    %ss, %bp
        movw    %bp, %ds
        popw    2(%bx)                  # BX
        popw    12(%bx)                 # DS
        popw    16(%bx)                 # flags
        movw    %ax, 0(%bx)
        movw    %cx, 4(%bx)
        movw    %dx, 6(%bx)
        movw    %si, 8(%bx)
        movw    %di, 10(%bx)
        movw    %es, 14(%bx)
.Ldone:
        popl    %eax
        popw    %es
        popw    %ds
        popal
        retl

        .section .note.GNU-stack, "", @progbits
