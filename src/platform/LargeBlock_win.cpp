#include "platform/LargeBlock.h"

// Windows has no advice of this kind that pays for a block read once.
void AdviseLargeBlock(void* /*data*/, size_t /*size*/) { }
