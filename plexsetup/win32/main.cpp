// plexsetup: unpacks the setup INF and the cabinet into the temporary folder,
// asks for the destination, runs the INF installer and cleans up.

#include <windows.h>

#include "setup_sequence.h"
#include "win32_platform.h"

// The command line is ignored: the program takes no arguments.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HMODULE module = GetModuleHandleA(nullptr);
    plexsetup::Win32Platform platform(module);
    ExitProcess(static_cast<UINT>(plexsetup::run_setup(platform)));
}
