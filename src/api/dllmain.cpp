// Entry point of libOrv_tle.dll. The library needs no initialisation or
// clean-up of its own; all it asks of the loader is to be spared the
// per-thread attach and detach notifications.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        // May fail (for instance when the run time keeps thread-local
        // storage); the notifications are then delivered and ignored.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
