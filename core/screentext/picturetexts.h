#pragma once

#include <QString>

// Short Dutch descriptions of the pictures, read out by assistive technology.
namespace PictureTexts {

QString welcome(int number);   // kwaffels1.jpg to kwaffels6.jpg
QString exercise(int number);  // kwaffel1.jpg to kwaffel8.jpg

}  // namespace PictureTexts
