// Arrays that end exactly where an inaccessible page begins: one read or
// write past the last element faults at once. Inputs can also be made
// read-only, as a host's constant data may be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

inline std::size_t page_size()
{
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

template <typename T>
class GuardedArray {
public:
    // n elements (0 allowed: the pointer then lies on the guard page itself).
    explicit GuardedArray(std::size_t n) : n_(n)
    {
        const std::size_t page = page_size();
        const std::size_t bytes = n * sizeof(T);
        data_pages_ = (bytes + page - 1) / page;
        total_ = (data_pages_ + 1) * page;
#if defined(_WIN32)
        base_ = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, total_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (base_ == nullptr) std::abort();
        DWORD old;
        VirtualProtect(base_ + data_pages_ * page, page, PAGE_NOACCESS, &old);
#else
        void* p = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) std::abort();
        base_ = static_cast<unsigned char*>(p);
        if (mprotect(base_ + data_pages_ * page, page, PROT_NONE) != 0) std::abort();
#endif
        data_ = reinterpret_cast<T*>(base_ + data_pages_ * page - bytes);
    }
    GuardedArray(const GuardedArray&) = delete;
    GuardedArray& operator=(const GuardedArray&) = delete;
    ~GuardedArray()
    {
#if defined(_WIN32)
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, total_);
#endif
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return n_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void fill(T value)
    {
        for (std::size_t i = 0; i < n_; ++i) data_[i] = value;
    }

    // After this the data pages can only be read.
    void make_read_only()
    {
        if (data_pages_ == 0) return;
#if defined(_WIN32)
        DWORD old;
        VirtualProtect(base_, data_pages_ * page_size(), PAGE_READONLY, &old);
#else
        if (mprotect(base_, data_pages_ * page_size(), PROT_READ) != 0) std::abort();
#endif
    }

private:
    std::size_t n_;
    std::size_t data_pages_ = 0;
    std::size_t total_ = 0;
    unsigned char* base_ = nullptr;
    T* data_ = nullptr;
};

// A guarded, read-only array of the given values.
template <typename T>
inline void set_read_only(GuardedArray<T>& a, const T* values)
{
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = values[i];
    a.make_read_only();
}

#if !defined(_WIN32)
// A fault on a guard page ends the test program with a message naming the
// address, rather than a bare signal.
inline void report_guard_fault(int sig, siginfo_t* info, void*)
{
    char line[128];
    const int len = std::snprintf(line, sizeof line,
                                  "FATAL: forbidden access at %p, a guard page or a read-only input (signal %d)\n",
                                  info->si_addr, sig);
    if (len > 0) {
        const ssize_t ignored = write(2, line, static_cast<std::size_t>(len));
        (void)ignored;
    }
    _exit(3);
}

inline void install_guard_fault_reporter()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = report_guard_fault;
    sa.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &sa, nullptr);
    sigaction(SIGBUS, &sa, nullptr);
}
#else
inline void install_guard_fault_reporter() {}
#endif
