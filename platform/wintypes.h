// The Win32 handle and integer types that the units and the platform share.
// They are declared exactly as the Windows headers declare them, so that a
// backend file may include both; the units never include <windows.h>.
#pragma once

#include <cstdint>

struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HMONITOR__;
typedef HMONITOR__* HMONITOR;
struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef void* HANDLE;
typedef HANDLE HGLOBAL;

typedef int BOOL;
#ifndef TRUE  // <windows.h>, when a backend file included it first, has these as macros
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
#endif
typedef unsigned int UINT;
typedef unsigned short WORD;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef void* PVOID;

#if defined(_WIN32)
typedef unsigned long DWORD;
typedef unsigned long ULONG;
typedef long LONG;
#else
typedef std::uint32_t DWORD;
typedef std::uint32_t ULONG;
typedef std::int32_t LONG;
#endif

#if defined(_WIN64)
typedef unsigned long long WPARAM;
typedef long long LPARAM;
typedef long long LRESULT;
#elif defined(_WIN32)
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef long LRESULT;
#else
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
#endif
