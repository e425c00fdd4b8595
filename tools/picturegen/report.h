// Measurements of the finished pictures and the checks that keep them
// usable by the saver's tests: bright edges, distinct mean colours, distinct
// corners.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "image.h"

namespace picturegen {

struct PictureStatistics {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::size_t Bytes = 0;
    Colour Mean;
    Colour Corners[4];       // top left, top right, bottom left, bottom right
    int DarkestEdgeSum = 0;  // smallest R+G+B in the outer two rows and columns
    double DarkShare = 0;    // share of pixels with R+G+B below 90
};

// Corner regions are a sixteenth of the width and of the height.
PictureStatistics Measure(const std::string& name, const Image& image, std::size_t bytes);
void PrintReport(const std::vector<PictureStatistics>& pictures, std::FILE* out);
// Reports each broken rule to `out`; true when there is none.
bool CheckPictures(const std::vector<PictureStatistics>& pictures, std::FILE* out);

}  // namespace picturegen
