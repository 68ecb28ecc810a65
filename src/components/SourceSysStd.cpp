#include "SourceSysStd.h"

#include "../catalogue/Build.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "ComponentManager.h"
#include "VnComponent.h"

SourceSysStd::SourceSysStd(Repository* repository, ComponentManager* componentManager)
    : Source(repository), componentManager(componentManager) {}

SourceSysStd::~SourceSysStd() = default;

void SourceSysStd::downloadPackage(Package*) {}

void SourceSysStd::doGetFull() {}

void SourceSysStd::doGetBrief() {
    Log(2) << "Checking for installed standard packages" << std::endl;
    if (!componentManager) throw error(3, 1, 1, 3) << Messages::getMessage("err_no_cm");

    // Pools the installed copies of one component's packages. Radio-group members are
    // components too, so only the component visit is needed.
    class Collect : public ComponentManager::Visitor {
    public:
        Collect(Repository* repository, const Source* source) : repository(repository), source(source) {}

        void visit(VnComponent* component) override {
            std::shared_ptr<Release> release = component->getBuild()->getParent();
            const std::string& productId = checked_pointer<Product>(checked_pointer<Release>(release.get())->product.get())->id;
            std::string versionText;
            if (productId == "tarnix")
                versionText = SourceSysStd::readTarnixVersion();
            else if (productId == "mardell")
                versionText = SourceSysStd::readMardellVersion();
            else
                return;
            if (versionText.empty()) return;

            // The whole text: for the control panel, its build number is the release.
            const Version installed(versionText);
            for (Package* p : component->packages) {
                const Version& offered = *checked_pointer<Package>(p)->getVersion();
                if (!(offered < installed || offered == installed)) continue;
                Package* copy = new Package(p->getName(), offered.toString());
                // An object of its own, equal to the self-dependency: the package owns its
                // provides and its self-dependency apart.
                copy->addProvideDependency(copy->createDependency(std::string(copy->getName()) + " = " +
                                                                  copy->getVersion()->toString()));
                copy->setArch(p->getArch());
                copy->setType('s');
                repository->addPackage(copy, source);
            }
        }

    private:
        checked_pointer<Repository> repository;
        const Source* source;
    };

    Collect collect(repository.checked(), this);
    componentManager->visit(collect);
}
