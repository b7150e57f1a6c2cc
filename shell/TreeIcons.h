#pragma once

#include <QIcon>
#include <QPixmap>

// The 16 x 16 pictures of the item-bank tree, drawn here so that no artwork has to be shipped.
// Picture n is the tree's image n: 0/1 the instruction folder (closed/open), 2/3 the item-bank
// folder, 4/5 the test folder, 6/7 an instruction, 10/11 an item bank, 12/13 an objective, 14/15 a
// question, 18/19 a test, 22 a question another user is editing; any other number draws a blank.
QPixmap TreeImage(int image);

// The icon of an item: its image, and the selected image while the item is selected.
QIcon TreeItemIcon(int image, int selectedImage);
