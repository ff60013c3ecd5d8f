#pragma once
// The IDE's form and component interfaces: views of a designer and of the objects it holds that
// outlive them, answering with none, zero or false once what they stand for has gone.

#include "host/project/hosted.h"

#include "toolsapi/components.h"

class TComponent;

namespace host {

class TFormDesigner;

class TFormIntf : public THosted<TIFormInterface> {
public:
    explicit TFormIntf(TFormDesigner* designer) : FDesigner(designer) {}
    void Detach() { FDesigner = nullptr; }

    IntfPtr<TIComponentInterface> GetFormComponent() override;
    IntfPtr<TIComponentInterface> FindComponent(const std::string& Name) override;
    IntfPtr<TIComponentInterface> GetComponentFromHandle(const TObject* Object) override;
    IntfPtr<TIComponentInterface> GetSelComponent(int Index) override;
    IntfPtr<TIComponentInterface> CreateComponent(TIComponentInterface* Container,
                                                  const std::string& ClassName, int Left, int Top,
                                                  int Width, int Height) override;
    int GetSelCount() override;
    IntfPtr<TIComponentInterface> CreateComponentIn(TIComponentInterface* Container,
                                                    const std::string& ClassName, int Left, int Top,
                                                    int Width, int Height) override;
    bool QueryCreateComponentIn(TIComponentInterface* Container, const std::string& ClassName,
                                int Left, int Top, int Width, int Height,
                                const std::function<bool(const std::string&)>& Taken,
                                TCreationPlace& Place) override;
    bool IsNameFree(const std::string& Name) override;
    bool SetSelection(const std::vector<TIComponentInterface*>& Components) override;

private:
    TFormDesigner* FDesigner;
};

class TComponentIntf : public THosted<TIComponentInterface> {
public:
    // Object is a component of the designer, or an object reached through a property of anchor.
    TComponentIntf(TFormDesigner* designer, TObject* object, TComponent* anchor)
        : FDesigner(designer), FObject(object), FAnchor(anchor) {}
    void Detach() {
        FDesigner = nullptr;
        FObject = nullptr;
        FAnchor = nullptr;
    }
    TComponent* Anchor() const { return FAnchor; }
    TFormDesigner* Designer() const { return FDesigner; }

    TObject* GetComponentObject() override { return FObject; }
    bool IsControl() override;
    bool GetProperty(const std::string& Name, TPropValue& Value) override;
    bool SetProperty(const std::string& Name, const TPropValue& Value) override;
    int GetChildCount() override;
    IntfPtr<TIComponentInterface> GetChildComponent(int Index) override;
    bool Select() override;
    bool ShowAndSelect() override;
    std::string GetComponentType() override;
    bool Delete() override;

protected:
    ~TComponentIntf() override;

private:
    // The component itself, when the object is one of the designer's components.
    TComponent* Component() const;

    TFormDesigner* FDesigner;
    TObject* FObject;
    TComponent* FAnchor;
};

} // namespace host
