# System rules of the stand-in make. As on FreeBSD, -V prints a variable's expanded value.
.MAKE.EXPAND_VARIABLES=	yes
