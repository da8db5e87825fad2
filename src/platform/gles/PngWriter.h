#pragma once
// PngWriter lives with the other picture code in platform/image; this name stays for its old users.

#include "platform/image/PngWriter.h"
