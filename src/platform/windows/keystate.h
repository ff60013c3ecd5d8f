#pragma once
// Which keys and mouse buttons are held down, as the system's GetKeyState reports it. The user
// input layer keeps it up to date as it delivers input.

// The high bit (a negative result) means the key is down.
short GetKeyState(int VirtualKey);
void SetKeyState(int VirtualKey, bool Down);
void ClearKeyState();
