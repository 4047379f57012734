#pragma once
#include "platform/report/Report.h"
#include <QDialog>

class QGraphicsScene;
class QGraphicsView;
class QTreeWidget;
class QFormLayout;
class QWidget;

namespace report {

class BandItem;
class ObjectItem;

// The template designer: bands stacked on the page, objects placed on them
// (add, move, resize, edit properties), the fields of the bound data to pick
// from, a preview with that data, and saving. Saving hands the template's
// bytes to whoever stores it (saved) and can write a file.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // The report gives the template and the data and variables for the field
    // list and the preview; the designer edits its own copy of the template.
    explicit ReportDesigner(const Report& report, QWidget* parent = nullptr);

    const ReportTemplate& layout() const { return t_; }
    QByteArray bytes() const { return t_.toXml(); }
    // The name the template is saved under (the manager's report name).
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name);
    bool modified() const { return modified_; }

    // Selection: a band (object -1) or an object of it; band -1 is none.
    void select(int band, int object = -1);
    int selectedBand() const { return selBand_; }
    int selectedObject() const { return selObject_; }

    int addBand(BandType type);
    int addObject(ObjectType type);
    void deleteSelected();
    // Moves and sizes the selected object (mm), as dragging does.
    void setGeometry(double x, double y, double width, double height);
    // Puts a field into the selected text (or a new text on the selected band).
    void insertField(const QString& source, const QString& field);
    // The pages the preview shows, with the bound data.
    PreparedReport preparePreview() const;
    void preview();
    // Emits saved() with the template; false when the template is not valid.
    bool save();

signals:
    void saved(const QByteArray& bytes, const QString& fileName);

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class BandItem;
    friend class ObjectItem;
    void rebuildScene();
    void rebuildProperties();
    void changed();
    void objectMoved(int band, int object, const QRectF& mm);
    void bandResized(int band, double height);
    ReportObject* selectedObj();
    Band* selectedBandPtr();

    Report data_;
    ReportTemplate t_;
    QString fileName_;
    bool modified_ = false;
    int selBand_ = -1, selObject_ = -1;
    bool rebuilding_ = false;
    bool placed_ = false;
    QGraphicsScene* scene_;
    QGraphicsView* view_;
    QTreeWidget* fields_;
    QWidget* propsHost_;
    QFormLayout* props_ = nullptr;
};

} // namespace report
