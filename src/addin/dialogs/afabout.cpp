#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"