// A stand-in for the Plexaro map tool's program: the installer's payload needs
// a real Windows program, and this one only says what it is.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MessageBoxA(nullptr,
                "Plexaro map tool, version 2.2\r\n(norvik.exe, a stand-in for the installer's payload)",
                "Plexaro 2.2", MB_OK | MB_ICONINFORMATION);
    return 0;
}
