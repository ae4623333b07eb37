#pragma once

#include "engine/ui/elements/Element.h"

namespace Engine::Ui {

/// What a value-changed handler gets, at once, from the element whose value changed.
template <class T>
struct ValueChange {
    Element* target = nullptr;
    T previous;
    T value;
};

/// A line of text. Main thread only, as are all the kinds below.
class Label : public Element {
public:
    Label() = default;
    explicit Label(std::string text) : m_Text(std::move(text)) {}
    std::string_view Kind() const override { return "Label"; }

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }

protected:
    std::shared_ptr<Element> CloneSelf() const override;
    Vec2 MeasureContent(float fontSize) const override;
    void Paint(UiPainter& painter) const override;

private:
    std::string m_Text;
};

/// A label that raises `Clicked` when it is picked and clicked.
class Button : public Label {
public:
    using Label::Label;
    std::string_view Kind() const override { return "Button"; }

    Base::Event<>& Clicked() { return m_Clicked; }

protected:
    std::shared_ptr<Element> CloneSelf() const override;
    void OnClicked(ClickEvent& click) override;

private:
    Base::Event<> m_Clicked;
};

/// A labelled switch; a click flips it.
class Toggle : public Element {
public:
    std::string_view Kind() const override { return "Toggle"; }

    const std::string& Label() const { return m_Label; }
    void SetLabel(std::string label) { m_Label = std::move(label); }

    bool Value() const { return m_Value; }
    void SetValue(bool value) { m_Value = value; }

protected:
    std::shared_ptr<Element> CloneSelf() const override;
    Vec2 MeasureContent(float fontSize) const override;
    void Paint(UiPainter& painter) const override;
    void OnClicked(ClickEvent& click) override;

private:
    std::string m_Label;
    bool m_Value = false;
};

/// A labelled line of editable text. A click gives it the keyboard; typing goes through the document's
/// painter, which edits it in place.
class TextField : public Element {
public:
    std::string_view Kind() const override { return "TextField"; }

    const std::string& Label() const { return m_Label; }
    void SetLabel(std::string label) { m_Label = std::move(label); }

    const std::string& Value() const { return m_Value; }
    /// Tells the value-changed handlers when it changes.
    void SetValue(std::string value);
    void SetValueWithoutNotify(std::string value) { m_Value = std::move(value); }
    Base::EventToken OnValueChanged(std::function<void(const ValueChange<std::string>&)> handler);
    void RemoveValueChanged(Base::EventToken token);

    bool HasFocus() const;
    /// The rectangle of the editable box, as of the last layout.
    Rect EditArea() const;

protected:
    std::shared_ptr<Element> CloneSelf() const override;
    Vec2 MeasureContent(float fontSize) const override;
    void Paint(UiPainter& painter) const override;
    void OnClicked(ClickEvent& click) override;

private:
    std::string m_Label;
    std::string m_Value;
    Base::Event<const ValueChange<std::string>&> m_Changed;
};

/// A box that holds other elements, under an optional title.
class GroupBox : public Element {
public:
    std::string_view Kind() const override { return "GroupBox"; }

    const std::string& Title() const { return m_Title; }
    void SetTitle(std::string title) { m_Title = std::move(title); }

protected:
    std::shared_ptr<Element> CloneSelf() const override;
    Vec2 MeasureContent(float fontSize) const override;
    void Paint(UiPainter& painter) const override;

private:
    std::string m_Title;
};

/// Shows its children through a window that scrolls along its direction. Dragging a finger or turning the
/// wheel over it scrolls it.
class ScrollView : public Element {
public:
    std::string_view Kind() const override { return "ScrollView"; }

    /// How far the children are moved back, in screen pixels; kept within what the content allows.
    Vec2 Offset() const { return m_Offset; }
    void SetOffset(Vec2 offset) { m_Offset = offset; }

    bool ShowsHorizontalScroller() const { return m_HorizontalScroller; }
    bool ShowsVerticalScroller() const { return m_VerticalScroller; }
    void SetHorizontalScroller(bool shown) { m_HorizontalScroller = shown; }
    void SetVerticalScroller(bool shown) { m_VerticalScroller = shown; }

    /// The size of the children together, as of the last layout, in screen pixels.
    Vec2 ContentSize() const { return m_ContentSize; }

protected:
    std::shared_ptr<Element> CloneSelf() const override;
    void PaintOver(UiPainter& painter) const override;

private:
    friend class UiLayout;
    friend class UiDocument;

    Vec2 m_Offset;
    Vec2 m_ContentSize;
    bool m_HorizontalScroller = true;
    bool m_VerticalScroller = true;
};

} // namespace Engine::Ui
