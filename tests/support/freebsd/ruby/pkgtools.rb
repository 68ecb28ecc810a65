# The pkgtools library of a FreeBSD host, as far as the installer's one-liner uses it
# (ruby -e 'require "pkgtools"; init_pkgtools_global; load_config(); $pkg_sites...'). Tests put
# this directory on RUBYLIB.
#
#   init_pkgtools_global  defines OS_PLATFORM, the platform the package sites are built for
#   load_config           evaluates the file named by ENV['PKGTOOLS_CONF'], else
#                         /usr/local/etc/pkgtools.conf; the file defines module PkgConfig, and
#                         $pkg_sites becomes PkgConfig::PKG_SITES. A missing file, a file that
#                         is no valid ruby or one without PKG_SITES raises.

def init_pkgtools_global
  Object.const_set(:OS_PLATFORM, 'i386') unless Object.const_defined?(:OS_PLATFORM)
end

def load_config
  file = ENV['PKGTOOLS_CONF'] || '/usr/local/etc/pkgtools.conf'
  raise "pkgtools: #{file}: no such file" unless File.file?(file)
  TOPLEVEL_BINDING.eval(File.read(file), file)
  unless defined?(PkgConfig) && PkgConfig.const_defined?(:PKG_SITES)
    raise "pkgtools: #{file} does not define PkgConfig::PKG_SITES"
  end
  $pkg_sites = PkgConfig::PKG_SITES
end
