#pragma once

#include "link/Protocol.h"

