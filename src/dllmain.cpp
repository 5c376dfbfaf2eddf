// SPDX-License-Identifier: MIT
// Module entry of the Windows DLL. The library keeps no state, so no notification has work to
// do; thread notifications stay on, since turning them off is a promise about every host.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
    case DLL_PROCESS_DETACH:
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
    default:
      return TRUE;
  }
}
