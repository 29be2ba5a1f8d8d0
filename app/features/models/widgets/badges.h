#pragma once

// Small view components of model pickers: the provider icon, the all-providers icon and the
// FREE, VISION/TEXT and credential badges. Plain widgets over the palette until the shared
// themes arrive; the painting functions serve both the widgets and the list delegate.

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace tessarin::models {

bool isDarkPalette(QPalette const& palette);

// A rounded square tinted with the brand colour holding the brand's glyph.
void paintProviderIcon(QPainter& painter, QRectF const& rect, QString const& providerKey, QPalette const& palette);
void paintAllProvidersIcon(QPainter& painter, QRectF const& rect, QPalette const& palette);
// A small tag; gives its width.
qreal paintTag(QPainter& painter, QPointF const& topLeft, QString const& text, QColor const& background,
    QColor const& foreground, QFont font);
QSizeF tagSize(QString const& text, QFont font);

enum class TagKind { free, vision, text, auth };
QString tagText(TagKind kind, QString const& label = {});
QColor tagBackground(TagKind kind, QPalette const& palette);
QColor tagForeground(TagKind kind, QPalette const& palette);

class ProviderIcon : public QWidget {
    Q_OBJECT
public:
    ProviderIcon(QString providerKey, int size, QWidget* parent = nullptr);
    void setProviderKey(QString providerKey);
    QSize sizeHint() const override { return { m_size, m_size }; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_providerKey;
    int m_size;
};

class AllProvidersIcon : public QWidget {
    Q_OBJECT
public:
    AllProvidersIcon(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { m_size, m_size }; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_size;
};

// A tag as a widget (the pill's badges).
class ModelTag : public QWidget {
    Q_OBJECT
public:
    ModelTag(TagKind kind, QString label = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TagKind m_kind;
    QString m_label;
};

} // namespace tessarin::models
