#pragma once

#include <QByteArray>

// A look at the header of a RIFF WAVE image before it goes to the mixer, which trusts the
// lengths it states: a data chunk that claims more bytes than the image holds would make the
// mixer reserve that much memory (up to 4 GB) for a file of a few kilobytes.
namespace WaveImage {

// True when the image is a RIFF WAVE file whose chunks, up to and including the sample data,
// all lie within the image, with a format chunk before the data and some data to play, that
// plays for at most a minute by its stated rate.
bool fitsItsBytes(const QByteArray& image);

}  // namespace WaveImage
