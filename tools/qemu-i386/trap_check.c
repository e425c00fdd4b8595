/* Prints the trap number and error code that the signal context of a page
   fault carries, as an i386 program sees them: "trapno 14 err 6" from Linux,
   and from an emulator that reports faults as Linux does. The program writes
   to an unmapped page (a page fault, vector 14; error code 6: a write from
   user mode to a page not present) and catches the SIGSEGV in a handler of
   its own, as 32-bit Wine does. Built with gcc -m32 -static. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <ucontext.h>
#include <unistd.h>

static void on_fault(int signal_number, siginfo_t *info, void *context) {
    const ucontext_t *state = context;
    (void)signal_number;
    (void)info;
    printf("trapno %d err %d\n", (int)state->uc_mcontext.gregs[REG_TRAPNO],
           (int)state->uc_mcontext.gregs[REG_ERR]);
    fflush(stdout);
    _exit(0);
}

int main(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &action, NULL);
    *(volatile int *)16 = 1;
    puts("no fault");
    return 1;
}
