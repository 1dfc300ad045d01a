#pragma once
// The tile frames of the start page as data: each frame's class, its picture folder
// under the program's Image folder and its tiles in number order. The frame classes,
// the tile set-up and the picture generator all read this one table.
#include <QList>
#include <QString>

struct TileDef {
    const char* name;              // component name: the main-window command it stands for
    bool large = false;
    const char* subFrame = "";     // class of the frame the tile opens ("" for a command tile)
    const char* designText = "";   // own caption of a label tile (no command of its name)
};

struct FrameDef {
    const char* className;
    const char* folder;            // "" for the frame without tiles
    QList<TileDef> tiles;
};

// Every frame, in table order.
const QList<FrameDef>& TileFrameTable();
const FrameDef* FindFrameDef(const QString& className);

// Tiles that stay visible with their own translated caption and run nothing.
bool IsLabelTile(const QString& name);
