#pragma once

#include "channels/batch_fill.h"
#include "core/app_state.h"
#include "core/prompt.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <array>
#include <functional>
#include <random>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace radio::gui {

struct EditorContext;

// The batch channel edit: fills a range of memory channels in one go with stepped
// frequencies, stepped or random tones, options and names. Close only hides it, so its
// fields keep their values until the next opening; the title-bar close box discards it.
class FrmBatch : public QDialog {
    Q_OBJECT
public:
    FrmBatch(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Opens the dialog modally, loading it first when it is not loaded (or was discarded).
    static void open(QPointer<FrmBatch>& loaded, EditorContext& context);

    // Every text in the language of the moment; only called while loading.
    void refreshFace();
    // Run after Apply wrote the channels: the channel grid reloads from the image.
    void setRefreshData(std::function<void()> refreshData) {
        refreshData_ = std::move(refreshData);
    }

    // What Apply would fill, as the fields stand.
    BatchSettings settings() const;
    int firstChannel() const { return first_; }
    int lastChannel() const { return last_; }
    // The generator behind the Random boxes: seeded once when the dialog loads.
    std::mt19937& randomGenerator() { return random_; }
    // True once the title-bar close box closed the dialog.
    bool isDiscarded() const { return discarded_; }

    void apply();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Field { Range, Start, Offset, Step, Interval, Name };

    void build();
    void load();
    QLineEdit* field(const char* name, Field kind, int length);
    QRadioButton* option(const char* name, QButtonGroup* group);
    QLabel* label(const char* name);
    bool filterFieldKey(QLineEdit* edit, Field kind, QKeyEvent* key);
    void fieldChanged(QLineEdit* edit, Field kind);
    void validate(QLineEdit* edit, Field kind);
    void rangeMode(bool all);
    void txFrequencyMode(BatchSettings::TxMode mode);
    void txToneMode(BatchSettings::TxTone mode);
    void randomToggled(int side, bool random);
    QString bandStart() const;

    AppState& state_;
    Prompter& prompter_;
    std::function<void()> refreshData_;
    std::mt19937 random_;
    bool discarded_ = false;
    bool validating_ = false;
    int first_ = 1;
    int last_ = 199;

    QHash<QObject*, Field> fields_;
    std::array<QLabel*, 2> lblBatch1_{};
    std::array<QLabel*, 3> lblBatch2_{};
    QLabel* lblTxFreq_ = nullptr;
    QLabel* lblTxStep_ = nullptr;
    std::array<QLabel*, 3> lblBatch4_{};
    QLabel* lblEncode_ = nullptr;
    QLabel* lblTxInterval_ = nullptr;
    std::array<QLabel*, 6> lblBatch6_{};
    QLabel* lblBatch7_ = nullptr;

    QRadioButton* optAll_ = nullptr;
    QRadioButton* optFrom_ = nullptr;
    QLineEdit* txtFirst_ = nullptr;
    QLineEdit* txtLast_ = nullptr;

    QLineEdit* txtRxStart_ = nullptr;
    QLineEdit* txtRxStep_ = nullptr;
    QRadioButton* optRxAsc_ = nullptr;
    QRadioButton* optRxDesc_ = nullptr;

    QRadioButton* optTxDefault_ = nullptr;
    QRadioButton* optTxOffset_ = nullptr;
    QRadioButton* optTxIncept_ = nullptr;
    QLineEdit* txtOffset_ = nullptr;
    QRadioButton* optPlus_ = nullptr;
    QRadioButton* optMinus_ = nullptr;
    QLineEdit* txtTxStart_ = nullptr;
    QLineEdit* txtTxStep_ = nullptr;
    QRadioButton* optTxAsc_ = nullptr;
    QRadioButton* optTxDesc_ = nullptr;

    std::array<QComboBox*, 2> cboTone_{};
    std::array<QLineEdit*, 2> txtInterval_{};
    std::array<QRadioButton*, 2> optToneAsc_{};
    std::array<QRadioButton*, 2> optToneDesc_{};
    std::array<QCheckBox*, 2> chkRandom_{};
    QRadioButton* optTxToneDefault_ = nullptr;
    QRadioButton* optTxToneIncept_ = nullptr;

    std::array<QComboBox*, 6> cboBatch6_{};
    QLineEdit* txtName_ = nullptr;
    QCheckBox* chkCHName_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace radio::gui
