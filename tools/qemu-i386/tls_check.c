/* Prints whether a thread keeps its own TLS when it loads %gs again while
   another thread lives: "own tls" from Linux, which keeps the GDT's TLS
   entries per thread, and from an emulator that does the same; "tls of
   another thread" from one whose threads share one GDT (the new thread's
   descriptor then replaces its creator's). 32-bit Wine loads %gs again in
   every system call and signal handler. Built with gcc -m32 -static -pthread. */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>

/* The thread pointer: the first word of the TLS block that %gs points at. */
static uintptr_t thread_pointer(void) {
    uintptr_t pointer;
    __asm__ volatile("movl %%gs:0, %0" : "=r"(pointer));
    return pointer;
}

/* Loads %gs with its own selector, which reads the descriptor again. */
static void reload_gs(void) {
    unsigned short selector;
    __asm__ volatile("movw %%gs, %0\n\tmovw %0, %%gs" : "=r"(selector) : : "memory");
}

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
static int started, may_end;

/* Lives, with its TLS set, until the main thread has looked. */
static void *other_thread(void *unused) {
    (void)unused;
    pthread_mutex_lock(&lock);
    started = 1;
    pthread_cond_broadcast(&changed);
    while (!may_end)
        pthread_cond_wait(&changed, &lock);
    pthread_mutex_unlock(&lock);
    return NULL;
}

int main(void) {
    uintptr_t before = thread_pointer();
    pthread_t thread;
    if (pthread_create(&thread, NULL, other_thread, NULL) != 0) {
        puts("no thread");
        return 1;
    }
    pthread_mutex_lock(&lock);
    while (!started)
        pthread_cond_wait(&changed, &lock);
    pthread_mutex_unlock(&lock);

    reload_gs();
    uintptr_t after = thread_pointer();
    /* Printed while the other thread lives: with a wrong %gs, the main thread
       works on that thread's TLS block, which is valid until it ends. */
    printf("%s\n", after == before ? "own tls" : "tls of another thread");
    fflush(stdout);
    pthread_mutex_lock(&lock);
    may_end = 1;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    pthread_join(thread, NULL);
    return after == before ? 0 : 1;
}
