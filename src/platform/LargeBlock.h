#pragma once

#include <cstddef>

// Advice for a large block of memory that is about to be filled whole (a
// package file as it is read, an image as it is sized): back it with huge
// pages where the system allows, and map all its pages at once, so that
// filling it does not stop at every page for the system to map it. Only
// advice: where the system does not take it, the block stays as it was. Small
// blocks are left alone.
void AdviseLargeBlock(void* data, size_t size);
