#ifndef VN_WIZARD_TEXTPORTSQUESTION_H
#define VN_WIZARD_TEXTPORTSQUESTION_H

#include <string>

#include "../configurators/PortsQuestion.h"

// The console wizard's answer to the ports configurator's question: its strong yes/no page.
// The wizard's driver hands it in for the time of its run.
class TextPortsQuestion : public PortsQuestion {
public:
    bool keepTree(const std::string& question) override;
};

#endif
