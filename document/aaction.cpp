/*
 * Turns an action's type number into a display name by its place in a fixed list; the default -1
 * gives the fallback text.
 */
#include "document/aaction.h"

AAction::AAction() = default;
AAction::~AAction() = default;

QString AAction::name() const
{
    static const QStringList names = QStringLiteral(
        "Arrow,Line,Draw,Rectangle,Rounded Rectangle,Ellipse,Text,Delete,Move,Resize,Text Edit,Modify,Rotate,Crop")
                                         .split(QLatin1Char(','));
    if (type >= 0 && type < names.size())
        return names.at(type);
    return QStringLiteral("unknown action");
}
