#pragma once
// The system calls in one include, for code written against them as it would be on Windows.

#include "platform/windows/capture.h"
#include "platform/windows/cursors.h"
#include "platform/windows/devicecontext.h"
#include "platform/windows/focus.h"
#include "platform/windows/keystate.h"
#include "platform/windows/messages.h"
#include "platform/windows/sendmessage.h"
#include "platform/windows/windowtree.h"
#include "platform/windows/wintypes.h"
