# Interrupt 7 on a PC without coprocessor: the program ran a coprocessor
# instruction. Ends the emulated PC with isa-debug-exit code 70h (QEMU's
# status E1h); halts for good where there is no such device.
        .code16
        .text
        .globl  CoprocessorTrap
CoprocessorTrap:
        movb    $0x70, %al
        outb    %al, $0xF4
        cli
1:      hlt
        jmp     1b

        .section .note.GNU-stack, "", @progbits
