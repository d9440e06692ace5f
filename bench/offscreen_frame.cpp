// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Times a Qt program's start-up from outside where no X server shows its
// frame (the offscreen platform). Two moments, in nanoseconds from just
// before the exec:
//  - flush_ns: the first frame complete, when Qt first hands a painted
//    window to the platform (the first call of QBackingStore::flush, the
//    call that on X puts the picture on the screen), seen by a breakpoint;
//  - wait_ns: start-up complete, when the main thread first waits for input,
//    a poll that may block; until then the event loop only polls without
//    waiting, since events are queued.
// After the last moment asked for, the program gets a signal (SIGKILL unless
// --signal N), so that nothing after it runs.
//
// Usage: bench_offscreen_frame [--wait-only] [--signal N] COMMAND [ARGUMENTS...]
//
// --wait-only sets no breakpoint, for a command such as valgrind that runs
// the program's code translated (callgrind marks the flush itself). Only poll
// and ppoll stop the program, through a seccomp filter that hands them to
// this tracer; every other system call runs untraced. The filter is inherited
// across exec, so the polls of valgrind's guest are seen too.

#include "clock.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <elf.h>
#include <string>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bench::monotonicNs;

bool installFilter()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_poll, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ppoll, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether the poll or ppoll that thread tid is entering may block.
bool mayBlock(pid_t tid)
{
    user_regs_struct regs{};
    if (ptrace(PTRACE_GETREGS, tid, nullptr, &regs) != 0)
        return false;
    if (regs.orig_rax == __NR_poll)
        return int(regs.rdx) != 0;
    if (regs.orig_rax != __NR_ppoll)
        return false;
    if (regs.rdx == 0)
        return true; // no timeout: waits for ever
    timespec timeout{};
    auto *words = reinterpret_cast<long *>(&timeout);
    for (size_t i = 0; i < sizeof timeout / sizeof(long); ++i) {
        errno = 0;
        words[i] = ptrace(PTRACE_PEEKDATA, tid, regs.rdx + i * sizeof(long), nullptr);
        if (errno)
            return false;
    }
    return timeout.tv_sec != 0 || timeout.tv_nsec != 0;
}

// Where QBackingStore::flush lies in Qt's Gui library: the file, and the
// offset from the library's load address, found by loading it here.
struct Target {
    std::string file;
    uintptr_t offset = 0;
};

bool findFlush(Target &target)
{
    void *gui = dlopen("libQt6Gui.so.6", RTLD_LAZY | RTLD_LOCAL);
    void *flush = gui ? dlsym(gui, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint") : nullptr;
    Dl_info info{};
    if (!flush || !dladdr(flush, &info) || !info.dli_fname)
        return false;
    char real[PATH_MAX];
    if (!realpath(info.dli_fname, real))
        return false;
    target.file = real;
    target.offset = uintptr_t(flush) - uintptr_t(info.dli_fbase);
    return true;
}

// The load address of a file in process pid: its first mapping's start.
uintptr_t loadAddress(pid_t pid, const std::string &file)
{
    uintptr_t base = 0;
    if (FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/maps").c_str(), "r")) {
        char line[PATH_MAX + 128];
        while (std::fgets(line, sizeof line, f)) {
            line[std::strcspn(line, "\n")] = 0;
            const char *path = std::strchr(line, '/');
            if (path && file == path) {
                base = std::strtoull(line, nullptr, 16);
                break;
            }
        }
        std::fclose(f);
    }
    return base;
}

uintptr_t entryPoint(pid_t pid)
{
    uintptr_t entry = 0;
    if (FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/auxv").c_str(), "r")) {
        Elf64_auxv_t aux;
        while (std::fread(&aux, sizeof aux, 1, f) == 1 && aux.a_type != AT_NULL) {
            if (aux.a_type == AT_ENTRY)
                entry = aux.a_un.a_val;
        }
        std::fclose(f);
    }
    return entry;
}

// A one-shot breakpoint: an int3 over the first byte of an instruction.
struct Breakpoint {
    uintptr_t address = 0;
    long saved = 0;
    bool set = false;

    bool insert(pid_t pid, uintptr_t at)
    {
        errno = 0;
        saved = ptrace(PTRACE_PEEKTEXT, pid, at, nullptr);
        if (errno)
            return false;
        const long trap = (saved & ~0xffL) | 0xcc;
        if (ptrace(PTRACE_POKETEXT, pid, at, trap) != 0)
            return false;
        address = at;
        set = true;
        return true;
    }

    // Whether thread tid stopped on it; if so, the instruction is put back
    // and the thread resumes at it.
    bool hit(pid_t tid)
    {
        user_regs_struct regs{};
        if (!set || ptrace(PTRACE_GETREGS, tid, nullptr, &regs) != 0 || regs.rip - 1 != address)
            return false;
        ptrace(PTRACE_POKETEXT, tid, address, saved);
        regs.rip = address;
        ptrace(PTRACE_SETREGS, tid, nullptr, &regs);
        set = false;
        return true;
    }
};

// Starts the command traced, stopped before its exec, with the filter that
// stops it at its polls; returns its pid, or 0.
pid_t startTraced(char **command)
{
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || !installFilter())
            _exit(126);
        raise(SIGSTOP); // the tracer sets its options, then lets the exec go
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return 0;
    // Threads are traced too: a traced filter fails the call of an untraced thread.
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    return child;
}

// The two moments of one traced program, from its stops.
class Trace
{
public:
    Trace(pid_t child, const Target *flush, int endSignal) : m_child(child), m_flush(flush), m_endSignal(endSignal) {}

    // Lets the program go, and follows it until it ends.
    void run()
    {
        m_startNs = monotonicNs();
        ptrace(PTRACE_CONT, m_child, nullptr, nullptr);
        for (;;) {
            int status = 0;
            const pid_t tid = waitpid(-1, &status, __WALL);
            if (tid < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                if (tid == m_child)
                    return;
                continue;
            }
            if (WIFSTOPPED(status))
                ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void *>(long(stopped(tid, status))));
        }
    }

    bool finished() const { return m_waitNs && (m_flushNs || !m_flush); }
    long long flushNs() const { return m_flushNs; }
    long long waitNs() const { return m_waitNs; }

private:
    // Handles a stop of thread tid; returns the signal to deliver.
    int stopped(pid_t tid, int status)
    {
        const int event = status >> 16;
        if (event == PTRACE_EVENT_EXEC) {
            // The program's entry first: by then the loader has mapped Qt.
            if (!m_execed && m_flush && !m_entry.insert(m_child, entryPoint(m_child)))
                std::fprintf(stderr, "bench_offscreen_frame: no breakpoint at the program's entry\n");
            m_execed = true;
        } else if (event == PTRACE_EVENT_SECCOMP) {
            if (!m_waitNs && tid == m_child && mayBlock(tid))
                reached(m_waitNs);
        } else if (event == 0 && WSTOPSIG(status) == SIGTRAP) {
            if (m_entry.hit(tid)) {
                const uintptr_t base = loadAddress(m_child, m_flush->file);
                if (!base || !m_atFlush.insert(m_child, base + m_flush->offset))
                    std::fprintf(stderr, "bench_offscreen_frame: no breakpoint at QBackingStore::flush\n");
            } else if (m_atFlush.hit(tid)) {
                reached(m_flushNs);
            } else {
                return SIGTRAP;
            }
        } else if (event == 0 && WSTOPSIG(status) != SIGSTOP) {
            return WSTOPSIG(status); // the program's own signals, and the end signal
        }
        return 0;
    }

    // A moment reached; after the last one, nothing of the program runs.
    void reached(long long &moment)
    {
        moment = monotonicNs() - m_startNs;
        if (finished())
            kill(m_child, m_endSignal);
    }

    pid_t m_child;
    const Target *m_flush; // null: no breakpoints
    int m_endSignal;
    long long m_startNs = 0, m_flushNs = 0, m_waitNs = 0;
    bool m_execed = false;
    Breakpoint m_entry, m_atFlush;
};

} // namespace

int main(int argc, char **argv)
{
    int endSignal = SIGKILL;
    bool breakpoints = true;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--wait-only") == 0)
            breakpoints = false;
        else if (std::strcmp(argv[first], "--signal") == 0 && first + 1 < argc)
            endSignal = std::atoi(argv[++first]);
        else
            break;
    }
    if (first >= argc || argv[first][0] == '-') {
        std::fprintf(stderr, "usage: bench_offscreen_frame [--wait-only] [--signal N] COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    Target flush;
    if (breakpoints && !findFlush(flush)) {
        std::fprintf(stderr, "bench_offscreen_frame: QBackingStore::flush not found in libQt6Gui.so.6\n");
        return 2;
    }
    const pid_t child = startTraced(argv + first);
    if (!child) {
        std::fprintf(stderr, "bench_offscreen_frame: the child did not stop before its exec\n");
        return 2;
    }
    Trace trace(child, breakpoints ? &flush : nullptr, endSignal);
    trace.run();
    if (!trace.finished()) {
        std::fprintf(stderr, "bench_offscreen_frame: %s ended before %s\n", argv[first],
                     trace.waitNs() ? "its first frame" : "it waited for input");
        return 1;
    }
    if (breakpoints)
        std::printf("flush_ns %lld\n", trace.flushNs());
    std::printf("wait_ns %lld\n", trace.waitNs());
    return 0;
}
