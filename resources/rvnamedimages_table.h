#pragma once

// Layout of the tables that the artwork generator writes (rvnamedimages_data.cpp in the build
// directory). Private to the named-image lookups.

struct RvImageEntry
{
    int width;
    int height;
    int depth; // bits per pixel, always 32
    const unsigned char *pixels; // width * height values 0xAARRGGBB, least significant byte first
    int colorCount; // always 0
    const unsigned int *colorTable; // always null
    bool alpha; // false: opaque, the alpha bytes are ignored
    const char *name;
};

struct RvDataEntry
{
    unsigned int size;
    const unsigned char *data;
    const char *name;
};

// Both tables end with an entry whose pixels (or data) are null.
extern const RvImageEntry rvImageTable[];
extern const RvDataEntry rvDataTable[];
