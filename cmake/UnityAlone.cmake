# Sources compiled on their own in a batched build (see VN_UNITY_BUILD in Vantrell.cmake).
# Sources whose sanitizer-instrumented copies test programs link in place of the program's own
# (tests/CMakeLists.txt): the program's copy must be an object of its own for the linker to
# leave it out.
set(VN_UNITY_ALONE
  src/common/Messages.cpp
  src/common/ShellQuote.cpp
  src/common/StdioFile.cpp
  src/common/error.cpp
  src/common/fileops.cpp
  src/common/utils.cpp
  src/packages/FetchedPackageListener.cpp
  src/webui/SelfUpgradeTask.cpp
)
# Sources that define a file-local name which another source of their folder defines too.
list(APPEND VN_UNITY_ALONE
  src/catalogue/Build.cpp
  src/catalogue/BuildInfFile.cpp
  src/catalogue/BuildMirror.cpp
  src/catalogue/InstTypes.cpp
  src/catalogue/Release.cpp
  src/catalogue/ReleasesCompatibilityChecker.cpp
  src/common/Log.cpp
  src/components/ComponentManager.cpp
  src/components/ComponentManagerRules.cpp
  src/components/VnComponent.cpp
  src/configurators/BSDPortsConfiguratorPorts.cpp
  src/configurators/Up2dateConfigurator.cpp
  src/configurators/YumConfigurator.cpp
  src/installers/BXAgentClientTemplates.cpp
  src/installers/InstallDeb.cpp
  src/installers/InstallPkg.cpp
  src/installers/InstallRPM.cpp
  src/installers/InstallUp2date.cpp
  src/installers/InstallYum.cpp
  src/installers/InstallZypper.cpp
  src/packages/DependencyFile.cpp
  src/packages/DependencyLogical.cpp
  src/packages/PackedFile.cpp
  src/packages/PkgManager.cpp
  src/packages/RPMPackage.cpp
  src/packages/RepositoryIndexes.cpp
  src/packages/Version.cpp
  src/catalogue/ProductsProgress.cpp
  src/sources/SourceSysRPM.cpp
  src/updates/MicroUpdateManagerReaders.cpp
  src/webui/BackendProtocolComponents.cpp
  src/webui/BackendProtocolParams.cpp
  src/webui/BackendProtocolRequests.cpp
  src/webui/SettingFieldRenderer.cpp
  src/webui/WebUiTransport.cpp
  src/webui/httpd/dispatch_request.cpp
  src/webui/summaryPage.cpp
  src/wizard/TextDlgComponents.cpp
)
