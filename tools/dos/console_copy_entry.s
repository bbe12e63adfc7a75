# The console copy's interrupt 29h handler: AL, the character, goes to the
# debug console port, then on to the handler that was there before.
        .code16
        .text
        .globl  ConsoleCopyEntry
ConsoleCopyEntry:
        outb    %al, $0xE9
        ljmp    *%cs:PreviousConsoleOutput

        .globl  PreviousConsoleOutput
PreviousConsoleOutput:
        .word   0, 0                    # offset, segment

        .section .note.GNU-stack, "", @progbits
